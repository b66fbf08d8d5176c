/*
 * Implements the probe test: its identity and about data, one own parameter (the triangle count)
 * exchanged through entry 0 of the list, and a settings page whose choice list edits the current
 * test's count. It also overrides scene hooks, counting restores and optionally keeping a device
 * reference. Each frame clears to kBackground and draws 1 to 8 flat triangles in kTriangle. Frames
 * drawn while a screenshot is pending are counted separately and skip the FPS overlay, so the
 * saved picture holds only those two colours.
 */
#include "probe_test.h"

#include <cstdio>
#include <cstring>

#include "app/parameter_entries.h"

namespace probe {
namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    DWORD color;
};

ossiant::framework::TestIdentity ProbeIdentity() {
    ossiant::framework::TestIdentity identity;
    identity.testName = "Framework Probe";
    identity.filePrefix = "Probe";
    identity.sheetCaption = "ProbeDlg";
    identity.splashPicture = "Probe_SplashScreen.bmp";
    return identity;
}

}  // namespace

CFrameworkProbeTest::CFrameworkProbeTest() : D3DTestObject(ProbeIdentity()) {}

void CFrameworkProbeTest::DescribeTest(TestAbout& about) {
    ossiant::framework::FillTestAbout(about, {
        "Framework",
        "Framework checks",
        "Probes",
        "Probes of the frame",
        "Framework Probe",
        "Clears and draws triangles.",
        "{6F1B2C3D-0000-4000-8000-00000000F00D}",
        1,
        0,
    });
}

// Entry 0 is the probe's own slot; the framework writes its fourteen entries after it.
void CFrameworkProbeTest::WriteOwnEntries(TestParameter* entries) {
    char text[32];
    std::snprintf(text, sizeof text, "%i", triangleCount);
    ossiant::framework::SetEntry(entries[0], ParameterKind::PARAMETER, ParameterType::INT, "Triangles", "Triangles",
                                 text);
    entries[0].intValue = triangleCount;
}

void CFrameworkProbeTest::ReadOwnEntries(const TestParameter* entries) { triangleCount = entries[0].intValue; }

void CProbePropertyPage::OnInitPage() {
    AddLabel("Triangles:", 7, 10);
    triangles_ = AddList(kTrianglesList, 60, 8, 60);
    // Item k holds the count k+1, so selection plus one gives the count and UpdateControls selects
    // count minus one.
    for (int count = 1; count <= 8; ++count) triangles_->Append(wxString::Format("%d", count));
    triangles_->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        // With no current test the choice change is ignored.
        if (auto* test = static_cast<CFrameworkProbeTest*>(ossiant::framework::CurrentTest()))
            test->triangleCount = event.GetSelection() + 1;
    });
    UpdateControls();
}

void CProbePropertyPage::UpdateControls() {
    auto* test = static_cast<CFrameworkProbeTest*>(ossiant::framework::CurrentTest());
    if (triangles_ != nullptr && test != nullptr) ossiant::framework::SelectEntry(triangles_, test->triangleCount - 1);
}

ossiant::framework::CPropertyPageBase* CFrameworkProbeTest::CreateTestPage() { return new CProbePropertyPage(); }

HRESULT CFrameworkProbeTest::CreateSceneObjects() {
    HRESULT hr = D3DTestObject::CreateSceneObjects();
    // The extra AddRef, taken only when asked for, leaves the device with one reference the
    // framework's cleanup does not release.
    if (SUCCEEDED(hr) && leakDeviceReference) device()->AddRef();
    return hr;
}

HRESULT CFrameworkProbeTest::RestoreSceneObjects() {
    ++restores;
    return D3DTestObject::RestoreSceneObjects();
}

// Advance only moves the run clock; the fixture replaces that clock with its fixed-step counter.
HRESULT CFrameworkProbeTest::Advance() { return AdvanceRunClock(); }

HRESULT CFrameworkProbeTest::DrawFrame() {
    IDirect3DDevice9* d = device();
    if (d == nullptr) return E_FAIL;
    const bool pending = results.screenshotPending != 0;
    if (pending) ++pendingFramesDrawn;
    else ++framesDrawn;

    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    if (FAILED(d->BeginScene())) return E_FAIL;
    const float w = static_cast<float>(backBufferDesc().Width);
    const float h = static_cast<float>(backBufferDesc().Height);
    // Side by side, each covering a band of the middle of the frame.
    ScreenVertex vertices[3 * 8];
    // Clamped to 1..8 so the vertices never overflow the 24-slot array.
    const int count = triangleCount < 1 ? 1 : triangleCount > 8 ? 8 : triangleCount;
    for (int i = 0; i < count; ++i) {
        // Triangle i spans an equal 1/count slice of the middle 80% of the width; with count 3 at
        // width 640, triangle 0 runs from 64 to about 234.7. Apexes at 20% height and bases at 80%
        // make the triangles cover half of that 80% by 60% band.
        const float left = w * (0.1f + 0.8f * i / count);
        const float right = w * (0.1f + 0.8f * (i + 1) / count);
        vertices[i * 3 + 0] = {left, h * 0.8f, 0.5f, 1.0f, kTriangle};
        vertices[i * 3 + 1] = {(left + right) / 2, h * 0.2f, 0.5f, 1.0f, kTriangle};
        vertices[i * 3 + 2] = {right, h * 0.8f, 0.5f, 1.0f, kTriangle};
    }
    // Fixed-function state with no shader, texture, lighting or culling passes the vertex diffuse
    // colour straight to the target, so triangle pixels are exactly kTriangle.
    d->SetPixelShader(nullptr);
    d->SetVertexShader(nullptr);
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTexture(0, nullptr);
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count), vertices, sizeof(ScreenVertex));
    // Skipping the overlay on screenshot frames keeps text colours out of the saved picture.
    if (!pending) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %.1f", frameRate());
        font().DrawText(2, 0, 0xFFFFFF00, text);
    }
    d->EndScene();
    return S_OK;
}

}  // namespace probe
