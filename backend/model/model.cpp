/*
 * Compares two records by editor order, where a missing order on either side gives 0.
 */
#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

int Model::CompareTo(const Model& other) const {
  if (!order || !other.order) return 0;
  if (*order < *other.order) return -1;
  if (*order > *other.order) return 1;
  return 0;
}

}  // namespace KestrionCommons::Firebase::Model
