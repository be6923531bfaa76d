#include "ui/GetPointForm.h"
