// D3DOssiant: the benchmark shell.
#include "shell_app.h"

wxIMPLEMENT_APP(ossiant::CShellApp);
