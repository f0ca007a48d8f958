#pragma once
// Each card-file window's make-up: its table, captions, fields, search boxes
// and list columns.
#include "forms/cardfileconfig.h"

namespace qm::masters {

using forms::Cleaner;
using forms::FieldConfig;
using forms::FieldKind;
using forms::GridColumn;
using forms::LeaveRule;
using forms::Place;
using forms::SearchConfig;
using forms::CardFileConfig;

// A text box of a card file, named "Text" + its column, its text cleaned
// alike when left and when saved.
FieldConfig cardField(const QString& column, const QString& label, Cleaner cleaner = Cleaner::Text,
                      Place place = {});

CardFileConfig customersConfig();
CardFileConfig vendorsConfig();
CardFileConfig inventoryItemsConfig();
CardFileConfig vendorItemsConfig();
CardFileConfig payeeConfig();

} // namespace qm::masters
