/*
 * Builds an XTree from a .x file's tokens. ParseXTree empties the tree and runs a TreeReader,
 * which reads the header and then loops over the top level: it skips templates and reads each
 * named data object through ReadObject, which recurses into nested objects. Objects are stored in
 * one flat vector in the order they start, so a parent always comes before its children; children
 * and top-level entries refer to objects by index. When an error occurs, the objects read up to
 * that point stay in the tree.
 */
#include "mesh/xfile_tree.h"

#include "d3dx9/status.h"
#include "mesh/xfile_tokenizer.h"

namespace ossiant::d3dx9 {
namespace {

// token_ holds the most recent token. Each Advance replaces it along with the tokenizer's text()
// and value(), so those must be read right after the Advance that produced them.
class TreeReader {
public:
    TreeReader(const uint8_t* data, size_t size, XTree& tree) : tokens_(data, size), tree_(tree) {}

    // At the top level only templates and named objects are allowed. A stray number or brace makes
    // the whole file invalid, while reaching End there is a normal finish.
    HRESULT Read() {
        HRESULT hr = tokens_.ReadHeader();
        if (FAILED(hr)) return hr;
        for (;;) {
            if (FAILED(hr = Advance())) return hr;
            switch (token_) {
                case XToken::End: return D3D_OK;
                case XToken::Template:
                    if (FAILED(hr = SkipTemplate())) return hr;
                    break;
                case XToken::Name: {
                    size_t index = 0;
                    // Top-level objects start at depth 1, so kMaxXNesting levels of data objects
                    // can be read.
                    if (FAILED(hr = ReadObject(1, index))) return hr;
                    tree_.topLevel.push_back(index);
                    break;
                }
                default: return D3DXERR_INVALIDDATA;
            }
        }
    }

private:
    HRESULT Advance() { return tokens_.Next(token_); }

    // "template Name { ... }": braces counted, contents ignored.
    HRESULT SkipTemplate() {
        HRESULT hr = Advance();
        if (FAILED(hr)) return hr;
        if (token_ != XToken::Name) return D3DXERR_INVALIDDATA;
        if (FAILED(hr = Advance())) return hr;
        if (token_ != XToken::OpenBrace) return D3DXERR_INVALIDDATA;
        // depth counts braces inside the template. Contents such as "[...]" come back as Other and
        // are ignored. Each nested '{' is checked against kMaxXNesting, and reaching End before
        // the last '}' is an error.
        int depth = 1;
        while (depth > 0) {
            if (FAILED(hr = Advance())) return hr;
            if (token_ == XToken::End) return D3DXERR_INVALIDDATA;
            if (token_ == XToken::OpenBrace && ++depth > kMaxXNesting) return D3DXERR_INVALIDDATA;
            if (token_ == XToken::CloseBrace) --depth;
        }
        return D3D_OK;
    }

    // The current token is the template name: "Template [name] { body }".
    HRESULT ReadObject(int depth, size_t& index) {
        // The depth check happens before anything is appended, so an object that is nested too
        // deeply is never added.
        if (depth > kMaxXNesting) return D3DXERR_INVALIDDATA;
        // The index is the slot this object will take. Children are appended after it, so each
        // descendant gets a larger index.
        index = tree_.objects.size();
        tree_.objects.emplace_back();
        tree_.objects[index].templateName = tokens_.text();
        HRESULT hr = Advance();
        if (FAILED(hr)) return hr;
        // The object's own name is optional; "Mesh {" and "Mesh m {" are both accepted.
        if (token_ == XToken::Name) {
            tree_.objects[index].name = tokens_.text();
            if (FAILED(hr = Advance())) return hr;
        }
        if (token_ != XToken::OpenBrace) return D3DXERR_INVALIDDATA;
        for (;;) {
            if (FAILED(hr = Advance())) return hr;
            // Objects are reached through the tree's vector, which grows
            // while children are read.
            switch (token_) {
                case XToken::CloseBrace: return D3D_OK;
                case XToken::Integer:
                case XToken::Float:
                    // Numbers are kept in file order. The string field is unused for them and
                    // isInteger tells integers from floats.
                    tree_.objects[index].values.push_back(
                        {tokens_.value(), 0, false, token_ == XToken::Integer});
                    break;
                case XToken::String: {
                    XDataObject& object = tree_.objects[index];
                    // The value records where its text goes in strings: the first string of an
                    // object gets index 0, the second 1.
                    object.values.push_back({0.0, static_cast<uint32_t>(object.strings.size()), true, false});
                    object.strings.push_back(tokens_.text());
                    break;
                }
                // GUIDs inside a data object are dropped.
                case XToken::Guid: break;
                case XToken::Name: {
                    size_t child = 0;
                    if (FAILED(hr = ReadObject(depth + 1, child))) return hr;
                    // tree_.objects is indexed again here because the recursive call may have
                    // moved the vector's storage.
                    tree_.objects[index].children.push_back({child, std::string(), false});
                    break;
                }
                // Inside a body, '{' starts a reference, while a nested object starts with a name.
                case XToken::OpenBrace:
                    if (FAILED(hr = ReadReference(index))) return hr;
                    break;
                default: return D3DXERR_INVALIDDATA;
            }
        }
    }

    // "{ name }", "{ name <guid> }" or "{ <guid> }" (kept only by name).
    HRESULT ReadReference(size_t index) {
        // Only named references are kept: "{ <guid> }" and even "{ }" are accepted, but they add
        // no child.
        std::string name;
        HRESULT hr = Advance();
        if (FAILED(hr)) return hr;
        if (token_ == XToken::Name) {
            name = tokens_.text();
            if (FAILED(hr = Advance())) return hr;
        }
        if (token_ == XToken::Guid && FAILED(hr = Advance())) return hr;
        if (token_ != XToken::CloseBrace) return D3DXERR_INVALIDDATA;
        // For a reference, the object field is 0 and carries no meaning.
        if (!name.empty()) tree_.objects[index].children.push_back({0, std::move(name), true});
        return D3D_OK;
    }

    XTokenizer tokens_;
    XTree& tree_;
    XToken token_ = XToken::End;
};

}  // namespace

HRESULT ParseXTree(const uint8_t* data, size_t size, XTree& tree) {
    // Emptying the tree first means no objects from an earlier parse remain in it.
    tree = XTree();
    return TreeReader(data, size, tree).Read();
}

}  // namespace ossiant::d3dx9
