#pragma once
#include "High/High.h"
#include "Top/Top.h"
