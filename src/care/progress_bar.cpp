#include "care/progress_bar.h"

namespace odelia {

void ProgressBar::construct() { Entity::construct(); }
void ProgressBar::place(double x, double y) {
  setX(x);
  setY(y);
}
void ProgressBar::dispare() {}
double ProgressBar::fill() const { return 0; }
void ProgressBar::setFill(double) {}

}  // namespace odelia
