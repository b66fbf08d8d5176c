#include "item_info_panel.h"

#include <wx/generic/statbmpg.h>
#include <wx/statbox.h>

#include "artwork.h"
#include "core/item_info.h"
#include "dialog_units.h"
#include "product.h"
#include "web_link.h"

namespace ossiant {
namespace {

struct LinkSpec {
    int id;
    const char* text;
    const char* target;
    int x, y;
};

// The publisher, the credited people and the product family's sites.
constexpr LinkSpec kLinks[] = {
    {CItemInfoPanel::IDC_PUBLISHER_LINK_1, "Ossiant Gathering", "https://gathering.ossiant.example.org/", 62, 76},
    {CItemInfoPanel::IDC_PUBLISHER_LINK_2, "Ossiant Labs", "https://labs.ossiant.example.org/", 140, 76},
    {CItemInfoPanel::IDC_CREDIT_LINK_1, "Mira Kestrel", "mailto:mira.kestrel@ossiant.example.org", 100, 92},
    {CItemInfoPanel::IDC_CREDIT_LINK_2, "Tomas Arvid", "mailto:tomas.arvid@ossiant.example.org", 100, 106},
    {CItemInfoPanel::IDC_CREDIT_LINK_3, "Lena Okafor", "mailto:lena.okafor@ossiant.example.org", 170, 106},
    {CItemInfoPanel::IDC_WEB_LINK_1, "www.ossiant.example.org", "https://www.ossiant.example.org/", 100, 122},
    {CItemInfoPanel::IDC_WEB_LINK_2, "bench.ossiant.example.org", "https://bench.ossiant.example.org/", 100, 134},
    {CItemInfoPanel::IDC_WEB_LINK_3, "forum.ossiant.example.org", "https://forum.ossiant.example.org/", 100, 146},
    {CItemInfoPanel::IDC_WEB_LINK_4, "docs.ossiant.example.org", "https://docs.ossiant.example.org/", 100, 158},
};

// A mail link's tip is the bare address; a web link's is the address itself.
wxString TipFor(const wxString& target) {
    wxString address;
    if (target.StartsWith("mailto:", &address)) return address;
    return target;
}

wxString FromBytes(const std::string& text) {
    wxString converted = wxString::FromUTF8(text);
    return converted.empty() && !text.empty() ? wxString(text.c_str(), wxConvISO8859_1) : converted;
}

}  // namespace

CItemInfoPanel::CItemInfoPanel(wxWindow* parent, const TreeItemTag* currentItem)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    UseDialogFont(this);
    SetSize(DluSize(this, 275, 257));

    wxSize bannerSize = DluSize(this, 261, 38);
    new wxGenericStaticBitmap(this, wxID_ANY, ShellBitmap(IDB_PANEL_BANNER, bannerSize), DluPoint(this, 7, 4), bannerSize);

    new wxStaticBox(this, wxID_ANY, "About D3D Ossiant", DluPoint(this, 7, 48), DluSize(this, 261, 124));
    new wxStaticText(this, wxID_ANY, ProductVersionText(), DluPoint(this, 15, 62));
    new wxStaticText(this, wxID_ANY, "Published by", DluPoint(this, 15, 76));
    new wxStaticText(this, wxID_ANY, "and", DluPoint(this, 126, 76));
    new wxStaticText(this, wxID_ANY, "Programming && design:", DluPoint(this, 15, 92));
    new wxStaticText(this, wxID_ANY, "QA testing:", DluPoint(this, 15, 106));
    new wxStaticText(this, wxID_ANY, "Ossiant on Web:", DluPoint(this, 15, 122));

    for (const LinkSpec& item : kLinks) {
        auto* link = new CWebLink(this, item.id, item.text, item.target, DluPoint(this, item.x, item.y));
        link->SetToolTip(TipFor(item.target));
        links_.push_back(link);
    }

    new wxStaticBox(this, wxID_ANY, "Item Information", DluPoint(this, 7, 178), DluSize(this, 261, 74));
    new wxStaticText(this, wxID_ANY, "Name:", DluPoint(this, 15, 192));
    new wxStaticText(this, wxID_ANY, "Description:", DluPoint(this, 15, 206));

    ItemInfo info = ItemInfoFor(currentItem);
    // No mnemonics here: an "&" in a module's name is shown as it is.
    name_ = new wxStaticText(this, IDC_ITEM_NAME, wxEmptyString, DluPoint(this, 64, 192), DluSize(this, 196, 10),
                             wxST_NO_AUTORESIZE);
    name_->SetLabelText(FromBytes(info.name));
    description_ = new wxStaticText(this, IDC_ITEM_DESCRIPTION, wxEmptyString, DluPoint(this, 64, 206),
                                    DluSize(this, 196, 40), wxST_NO_AUTORESIZE);
    description_->SetLabelText(FromBytes(info.description));
}

}  // namespace ossiant
