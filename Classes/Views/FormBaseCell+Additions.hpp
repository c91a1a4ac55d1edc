#pragma once
// The text of every table-form cell of the application: its text and detail labels are set to
// "GothamHTF-Light" at 18 points each time they are read, so that this face holds whatever a cell
// class or the builder sets elsewhere. Installed once by the shell. Main thread only.

namespace nqv {

void installFormCellTextStyle();

}  // namespace nqv
