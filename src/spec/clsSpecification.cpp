#include "spec/clsSpecification.h"
