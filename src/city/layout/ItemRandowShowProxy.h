#pragma once

#include "city/layout/MultipleProxy.h"
