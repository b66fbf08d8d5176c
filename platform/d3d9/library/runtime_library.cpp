// The shared runtime library is the static runtime linked whole, so that
// Direct3DCreate9 (the only symbol it exports) reaches every part of it.
// This unit only gives the library target a source of its own.
