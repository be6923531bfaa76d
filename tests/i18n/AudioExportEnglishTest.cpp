#include <gtest/gtest.h>

#include "EnglishSession.h"
