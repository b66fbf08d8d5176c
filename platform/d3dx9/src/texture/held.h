// An interface pointer released when it goes out of scope.
#pragma once

namespace ossiant::d3dx9 {

template <class T>
struct Held {
    T* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p != nullptr) p->Release();
    }
};

}  // namespace ossiant::d3dx9
