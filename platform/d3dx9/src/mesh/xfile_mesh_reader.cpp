// From the data objects of a .x file to one LoadedMesh: Mesh objects with
// their MeshNormals, MeshTextureCoords and MeshMaterialList, found at the
// top level or in Frames (whose FrameTransformMatrix objects move them).
#include <cfloat>
#include <cmath>
#include <map>
#include <new>
#include <unordered_map>

#include "d3dx9/status.h"
#include "mesh/loaded_mesh.h"
#include "mesh/xfile_tree.h"

namespace ossiant::d3dx9 {
namespace {

// Marks a position whose first normal is not yet known, and a vertex added without a normal. The
// size check in AddMesh keeps real output indices below it.
constexpr uint32_t kUnset = 0xFFFFFFFFu;

// Reads an object's values in order, each checked for its kind.
class ValueCursor {
public:
    // Holds a reference to the object, which must outlive the cursor.
    explicit ValueCursor(const XDataObject& object) : object_(object) {}

    // Values not yet consumed. The checks below use it to reject counts larger than what remains,
    // before allocating.
    size_t left() const { return object_.values.size() - at_; }

    // Accepts only non-string whole numbers within 0..2^32-1. The position advances even when the
    // value is rejected; callers give up on the whole object at the first failure.
    bool Integer(uint32_t& value) {
        if (at_ >= object_.values.size()) return false;
        const XValue& v = object_.values[at_++];
        if (v.isString || !v.isInteger || v.number < 0.0 || v.number > 4294967295.0) return false;
        value = static_cast<uint32_t>(v.number);
        return true;
    }

    bool Float(float& value) {
        if (at_ >= object_.values.size()) return false;
        const XValue& v = object_.values[at_++];
        // The negated comparison rejects NaN as well as values beyond float range, so no value
        // becomes infinity on conversion.
        if (v.isString || !(std::fabs(v.number) <= FLT_MAX)) return false;
        value = static_cast<float>(v.number);
        return true;
    }

    bool Floats(float* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!Float(values[i])) return false;
        return true;
    }

    // The value holds an index into the object's string table, which is resolved here.
    bool String(std::string& value) {
        if (at_ >= object_.values.size()) return false;
        const XValue& v = object_.values[at_++];
        if (!v.isString) return false;
        value = object_.strings[v.string];
        return true;
    }

private:
    const XDataObject& object_;
    size_t at_ = 0;
};

// One Mesh object's faces: a corner list and where each face starts.
struct Faces {
    std::vector<uint32_t> corners;
    std::vector<size_t> starts;  // faces + 1 entries
    // Count and Size need at least one start, and ReadFaces adds that first.
    size_t Count() const { return starts.size() - 1; }
    size_t Size(size_t face) const { return starts[face + 1] - starts[face]; }
};

// Reads "count; count x (n; n indices)" with every index below `limit`.
bool ReadFaces(ValueCursor& values, uint32_t limit, Faces& faces) {
    uint32_t count = 0;
    // Each face takes at least four values: its size and three indices.
    if (!values.Integer(count) || count > values.left() / 4) return false;
    faces.starts.reserve(static_cast<size_t>(count) + 1);
    faces.starts.push_back(0);
    for (uint32_t f = 0; f < count; ++f) {
        uint32_t size = 0;
        // Each face needs at least three corners. Example: "2; 3; 0,1,2; 4; 0,1,2,3" gives seven
        // corners and starts 0, 3, 7.
        if (!values.Integer(size) || size < 3 || size > values.left()) return false;
        for (uint32_t c = 0; c < size; ++c) {
            uint32_t index = 0;
            if (!values.Integer(index) || index >= limit) return false;
            faces.corners.push_back(index);
        }
        faces.starts.push_back(faces.corners.size());
    }
    return true;
}

bool ReadVectors(ValueCursor& values, uint32_t count, std::vector<D3DXVECTOR3>& vectors) {
    // Same guard as ReadFaces: three floats per vector must still be there before the resize.
    if (count > values.left() / 3) return false;
    vectors.resize(count);
    for (D3DXVECTOR3& v : vectors)
        if (!values.Float(v.x) || !values.Float(v.y) || !values.Float(v.z)) return false;
    return true;
}

// White diffuse with everything else zero, including power, specular and emissive, and no texture.
LoadedMaterial DefaultMaterial() {
    LoadedMaterial m{};
    m.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    return m;
}

class MeshCollector {
public:
    // A name maps to the first object carrying it, because emplace does not replace an existing
    // key. Unnamed objects cannot be referenced.
    MeshCollector(const XTree& tree, LoadedMesh& out) : tree_(tree), out_(out) {
        for (size_t i = 0; i < tree.objects.size(); ++i)
            if (!tree.objects[i].name.empty()) named_.emplace(tree.objects[i].name, i);
    }

    HRESULT Collect() {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Top-level objects start from the identity and are visited in file order; the first
        // failure stops the walk.
        for (size_t index : tree_.topLevel) {
            const HRESULT hr = Visit(index, identity, 0);
            if (FAILED(hr)) return hr;
        }
        return D3D_OK;
    }

private:
    HRESULT Visit(size_t index, const D3DXMATRIX& world, int depth) {
        // References may name an object more than once (or a frame from
        // inside itself); the work stays a small multiple of the file.
        if (depth > kMaxXNesting || ++visits_ > 4 * tree_.objects.size() + 64) return D3DXERR_INVALIDDATA;
        const XDataObject& object = tree_.objects[index];
        if (object.templateName == "Mesh") return AddMesh(object, world);
        if (object.templateName == "Frame") return WalkFrame(object, world, depth);
        // Objects of other templates are skipped without error.
        return D3D_OK;
    }

    HRESULT WalkFrame(const XDataObject& frame, const D3DXMATRIX& parent, int depth) {
        D3DXMATRIX local;
        D3DXMatrixIdentity(&local);
        for (const XChild& child : frame.children) {
            // Only the first directly held FrameTransformMatrix counts; referenced ones are
            // ignored. A frame without one keeps the identity.
            if (child.isReference || tree_.objects[child.object].templateName != "FrameTransformMatrix") continue;
            ValueCursor values(tree_.objects[child.object]);
            float m[16];
            if (!values.Floats(m, 16)) return D3DXERR_INVALIDDATA;
            // The 16 floats fill the matrix in the order they are stored.
            local = D3DXMATRIX(m);
            break;
        }
        // Row vectors: the frame's own transform first, then its parent's.
        D3DXMATRIX world;
        D3DXMatrixMultiply(&world, &local, &parent);
        // All children are visited, including the transform itself, which Visit ignores.
        // References resolve by name, and an unknown name fails the load.
        for (const XChild& child : frame.children) {
            size_t index = child.object;
            if (child.isReference) {
                const auto found = named_.find(child.reference);
                if (found == named_.end()) return D3DXERR_INVALIDDATA;
                index = found->second;
            }
            const HRESULT hr = Visit(index, world, depth + 1);
            if (FAILED(hr)) return hr;
        }
        return D3D_OK;
    }

    // References are not followed here, so a mesh's normals, coordinates and material list must be
    // held directly.
    const XDataObject* Child(const XDataObject& object, const char* templateName) const {
        for (const XChild& child : object.children)
            if (!child.isReference && tree_.objects[child.object].templateName == templateName)
                return &tree_.objects[child.object];
        return nullptr;
    }

    HRESULT ReadMaterial(const XDataObject& object, LoadedMaterial& material) const {
        ValueCursor values(object);
        // Values come in the order face colour (RGBA), power, specular (RGB), emissive (RGB).
        // Specular and emissive get alpha 1, and ambient stays zero.
        float face[4], power, specular[3], emissive[3];
        if (!values.Floats(face, 4) || !values.Float(power) || !values.Floats(specular, 3) ||
            !values.Floats(emissive, 3))
            return D3DXERR_INVALIDDATA;
        material = LoadedMaterial{};
        material.material.Diffuse = {face[0], face[1], face[2], face[3]};
        material.material.Power = power;
        material.material.Specular = {specular[0], specular[1], specular[2], 1.0f};
        material.material.Emissive = {emissive[0], emissive[1], emissive[2], 1.0f};
        const XDataObject* texture = Child(object, "TextureFilename");
        // Both spellings of the texture template are accepted; the first spelling is checked
        // first.
        if (texture == nullptr) texture = Child(object, "TextureFileName");
        if (texture != nullptr) {
            ValueCursor name(*texture);
            if (!name.String(material.textureFile)) return D3DXERR_INVALIDDATA;
            material.hasTexture = true;
        }
        return D3D_OK;
    }

    // Per-face material indices (into the materials appended to out_).
    HRESULT ReadMaterialList(const XDataObject& list, size_t faces, std::vector<uint32_t>& faceMaterials) {
        ValueCursor values(list);
        uint32_t materials = 0;
        uint32_t count = 0;
        // The index count is bounded by the remaining values before the vector is sized.
        if (!values.Integer(materials) || !values.Integer(count) || count > values.left())
            return D3DXERR_INVALIDDATA;
        std::vector<uint32_t> given(count);
        for (uint32_t& index : given)
            if (!values.Integer(index) || (materials > 0 && index >= materials)) return D3DXERR_INVALIDDATA;
        // Fewer indices than faces: the last one goes on.
        faceMaterials.assign(faces, 0);
        // Example: 5 faces with indices {2, 0} become {2, 0, 0, 0, 0}; with no indices every face
        // uses 0.
        for (size_t f = 0; f < faces; ++f)
            faceMaterials[f] = f < given.size() ? given[f] : (given.empty() ? 0 : given.back());
        // A list of zero materials allows only index 0. It appends no materials, so its indices
        // are not offset.
        if (materials == 0) {
            for (uint32_t index : faceMaterials)
                if (index != 0) return D3DXERR_INVALIDDATA;
            return D3D_OK;
        }
        // Reading stops at the counted number, so read.size() never exceeds materials and the
        // count check below cannot wrap. Example: 3 counted, 1 read and 1 face is rejected, since
        // 2 > 1.
        std::vector<LoadedMaterial> read;
        for (const XChild& child : list.children) {
            size_t index = child.object;
            if (child.isReference) {
                const auto found = named_.find(child.reference);
                if (found == named_.end()) return D3DXERR_INVALIDDATA;
                index = found->second;
            }
            // Children other than Material, and Materials past the counted number, are skipped.
            if (tree_.objects[index].templateName != "Material" || read.size() == materials) continue;
            LoadedMaterial material;
            const HRESULT hr = ReadMaterial(tree_.objects[index], material);
            if (FAILED(hr)) return hr;
            read.push_back(std::move(material));
        }
        // Materials the list counts but does not hold are plain ones; a
        // count past anything the faces could use is not a real file.
        if (materials - read.size() > faces) return D3DXERR_INVALIDDATA;
        while (read.size() < materials) read.push_back(DefaultMaterial());
        // Indices are shifted past the materials earlier meshes appended, so every mesh's faces
        // point into one shared material list.
        const uint32_t offset = static_cast<uint32_t>(out_.materials.size());
        for (uint32_t& index : faceMaterials) index += offset;
        out_.materials.insert(out_.materials.end(), read.begin(), read.end());
        return D3D_OK;
    }

    HRESULT AddMesh(const XDataObject& mesh, const D3DXMATRIX& world) {
        ValueCursor values(mesh);
        uint32_t vertexCount = 0;
        std::vector<D3DXVECTOR3> positions;
        Faces faces;
        // Values come in order: vertex count, that many positions, then faces whose indices must
        // be below the vertex count.
        if (!values.Integer(vertexCount) || !ReadVectors(values, vertexCount, positions) ||
            !ReadFaces(values, vertexCount, faces))
            return D3DXERR_INVALIDDATA;

        // Normals with faces of their own, matching the mesh's face by face.
        std::vector<D3DXVECTOR3> normals;
        Faces normalFaces;
        const XDataObject* normalObject = Child(mesh, "MeshNormals");
        if (normalObject != nullptr) {
            ValueCursor n(*normalObject);
            uint32_t normalCount = 0;
            // Normal faces use the normal count as their index limit. Face count and per-face
            // sizes must then match, so the n-th normal corner pairs with the n-th position
            // corner.
            if (!n.Integer(normalCount) || !ReadVectors(n, normalCount, normals) ||
                !ReadFaces(n, normalCount, normalFaces) || normalFaces.Count() != faces.Count())
                return D3DXERR_INVALIDDATA;
            for (size_t f = 0; f < faces.Count(); ++f)
                if (normalFaces.Size(f) != faces.Size(f)) return D3DXERR_INVALIDDATA;
        }

        std::vector<D3DXVECTOR2> texcoords;
        const XDataObject* texcoordObject = Child(mesh, "MeshTextureCoords");
        if (texcoordObject != nullptr) {
            ValueCursor t(*texcoordObject);
            uint32_t count = 0;
            // Texture coordinates must be one per position. They stay tied to positions, so
            // vertices split for normals copy the same coordinates.
            if (!t.Integer(count) || count != vertexCount || count > t.left() / 2) return D3DXERR_INVALIDDATA;
            texcoords.resize(count);
            for (D3DXVECTOR2& uv : texcoords)
                if (!t.Float(uv.x) || !t.Float(uv.y)) return D3DXERR_INVALIDDATA;
        }

        std::vector<uint32_t> faceMaterials(faces.Count(), 0);
        const XDataObject* materialList = Child(mesh, "MeshMaterialList");
        if (materialList != nullptr) {
            const HRESULT hr = ReadMaterialList(*materialList, faces.Count(), faceMaterials);
            if (FAILED(hr)) return hr;
        }

        // Where the frames put the mesh; normals go by the inverse
        // transpose so that they stay perpendicular under scaling.
        const bool moved = !D3DXMatrixIsIdentity(&world);
        D3DXMATRIX normalMatrix = world;
        // The transpose is applied only when the world matrix is not the identity and the inverse
        // succeeds.
        if (moved && D3DXMatrixInverse(&normalMatrix, nullptr, &world) != nullptr)
            D3DXMatrixTranspose(&normalMatrix, &normalMatrix);

        // One output vertex per position, plus one more for each further
        // normal a position is used with.
        const size_t base = out_.positions.size();
        // Each corner can add at most one vertex, so this bounds the final count. It keeps every
        // index within 32 bits and below kUnset.
        if (base + vertexCount + faces.corners.size() > 0xFFFFFFFEu) return D3DXERR_INVALIDDATA;
        std::vector<uint32_t> normalOf(vertexCount, kUnset);
        // Keyed by position in the high 32 bits and normal in the low 32, each mapping to the
        // vertex already split off for that pair.
        std::unordered_map<uint64_t, uint32_t> splits;
        // Appends position p transformed by the world matrix, with TransformCoord dividing by w,
        // and p's texture coordinate. The normal is zero when n is kUnset, and is transformed and
        // renormalised when the mesh is moved.
        auto addVertex = [&](uint32_t p, uint32_t n) {
            D3DXVECTOR3 position = positions[p];
            if (moved) D3DXVec3TransformCoord(&position, &position, &world);
            D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
            if (n != kUnset) {
                normal = normals[n];
                if (moved) {
                    D3DXVec3TransformNormal(&normal, &normal, &normalMatrix);
                    D3DXVec3Normalize(&normal, &normal);
                }
            }
            out_.positions.push_back(position);
            out_.normals.push_back(normal);
            out_.texcoords.push_back(texcoords.empty() ? D3DXVECTOR2(0.0f, 0.0f) : texcoords[p]);
        };
        // One vertex per position goes in first, so output vertex base + p is position p even if
        // no face uses it.
        for (uint32_t p = 0; p < vertexCount; ++p) addVertex(p, kUnset);
        std::vector<uint32_t> outputCorner(faces.corners.size());
        for (size_t c = 0; c < faces.corners.size(); ++c) {
            const uint32_t p = faces.corners[c];
            // Without MeshNormals, each corner maps straight to its position's vertex and normals
            // stay zero.
            if (normalObject == nullptr) {
                outputCorner[c] = static_cast<uint32_t>(base + p);
                continue;
            }
            const uint32_t n = normalFaces.corners[c];
            // The first normal a position meets goes into that position's own vertex, replacing
            // the zero addVertex stored.
            if (normalOf[p] == kUnset) {
                normalOf[p] = n;
                out_.normals[base + p] = normals[n];
                if (moved) {
                    D3DXVec3TransformNormal(&out_.normals[base + p], &normals[n], &normalMatrix);
                    D3DXVec3Normalize(&out_.normals[base + p], &out_.normals[base + p]);
                }
            }
            if (normalOf[p] == n) {
                outputCorner[c] = static_cast<uint32_t>(base + p);
                continue;
            }
            // Example: position 4 used with normals 7, 9, 9. The first corner sets vertex base+4's
            // normal to 7, the second creates a vertex for key (4 << 32) | 9, and the third reuses
            // it.
            const uint64_t key = (static_cast<uint64_t>(p) << 32) | n;
            const auto found = splits.find(key);
            if (found != splits.end()) {
                outputCorner[c] = found->second;
            } else {
                const uint32_t vertex = static_cast<uint32_t>(out_.positions.size());
                addVertex(p, n);
                splits.emplace(key, vertex);
                outputCorner[c] = vertex;
            }
        }

        // Faces of more than three corners as fans from their first.
        for (size_t f = 0; f < faces.Count(); ++f) {
            const size_t start = faces.starts[f];
            // A face of n corners gives n - 2 triangles, (a,b,c), (a,c,d) and so on, in the face's
            // winding, each with the face's material.
            for (size_t k = 1; k + 1 < faces.Size(f); ++k) {
                out_.indices.push_back(outputCorner[start]);
                out_.indices.push_back(outputCorner[start + k]);
                out_.indices.push_back(outputCorner[start + k + 1]);
                out_.attributes.push_back(faceMaterials[f]);
            }
        }
        // A flag is set if any mesh had the data; vertices of meshes without it hold zeros there.
        out_.hasNormals = out_.hasNormals || normalObject != nullptr;
        out_.hasTexcoords = out_.hasTexcoords || texcoordObject != nullptr;
        return D3D_OK;
    }

    const XTree& tree_;
    LoadedMesh& out_;
    std::map<std::string, size_t> named_;
    size_t visits_ = 0;
};

}  // namespace

// Starts from an empty LoadedMesh, so data from an earlier call is dropped. Returns
// D3DXERR_LOADEDMESHHASNODATA when the file parsed but produced no triangles, and E_OUTOFMEMORY on
// allocation failure.
HRESULT ReadXMesh(const uint8_t* data, size_t size, LoadedMesh& mesh) {
    try {
        mesh = LoadedMesh();
        XTree tree;
        HRESULT hr = ParseXTree(data, size, tree);
        if (FAILED(hr)) return hr;
        hr = MeshCollector(tree, mesh).Collect();
        if (FAILED(hr)) return hr;
        if (mesh.indices.empty()) return D3DXERR_LOADEDMESHHASNODATA;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace ossiant::d3dx9
