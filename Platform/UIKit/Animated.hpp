#pragma once
// Whether a change of screens, scroll positions or controls is animated, said at the call site
// (`push(screen, Animated::Yes)`) instead of with a bare bool. Animations run on the run loop's
// clock: final values apply at once and completions come after the duration.

namespace platform::ui {

enum class Animated { No, Yes };

inline bool isAnimated(Animated animated) { return animated == Animated::Yes; }
inline Animated animatedIf(bool animated) { return animated ? Animated::Yes : Animated::No; }

}  // namespace platform::ui
