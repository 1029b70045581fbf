#pragma once

#include "city/MultipleProxy.h"
