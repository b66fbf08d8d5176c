// The shared D3DX library is the static library linked whole, so that every
// exported D3DX function reaches it. This unit only gives the library
// target a source of its own.
