#pragma once
// The four solver variables of a view laid out by the layout engine: its frame's origin in its
// superview (bounds origins ignored, as frames ignore them) and its size.

#include "Platform/UIKit/ConstraintSolver.hpp"

namespace platform::ui {

struct SolverVariables {
    SolverVariable left{"left"};
    SolverVariable top{"top"};
    SolverVariable width{"width"};
    SolverVariable height{"height"};
};

}  // namespace platform::ui
