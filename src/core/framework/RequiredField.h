#pragma once

#include <QString>

#include <string_view>

// A field a record is never saved without, and the warning that says so. The
// editors' Save and the import check the same list, in its order.
struct RequiredField {
    std::string_view field;
    QString warning;
};
