#include <gtest/gtest.h>

#include "ui/GetPointForm.h"
