// The product's names and addresses, in one place.
#pragma once

namespace ossiant {

inline const char* ProductCaption() { return "D3D Ossiant 1.0 - Ossiant Gathering"; }
inline const char* ProductVersionText() { return "D3D Ossiant 1.0.4.9 (Public Beta 3)"; }
inline const char* PublisherName() { return "Ossiant Gathering"; }

}  // namespace ossiant
