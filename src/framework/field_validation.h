#pragma once
// Validation of a checked component's configured fields: one error for each field that is
// not set up (absent reference, empty text or array, absent array element, zero or negative
// number), naming the field and the component's location. It reports only: it changes no
// field and never stops creation. Markers exempt a field from one rule each.
#include <string>

#include "engine/reflect/class_desc.h"

class CheckedComponent;

// A field whose value comes from the authored scene: public or stored though not public,
// declared by a class derived from CheckedComponent, neither hidden nor not stored.
bool ShouldCheckField(const engine::FieldDesc& field);

// Every configured field of the component's level view, in order.
void ValidateConfiguredFields(const CheckedComponent& component);

void CheckString(const engine::FieldDesc& field, const engine::Value& value,
                 const std::string& location);
void CheckNumericValue(const engine::FieldDesc& field, const engine::Value& value,
                       const std::string& location);
void CheckArray(const engine::FieldDesc& field, const engine::Value& value,
                const std::string& location);
void CheckReference(const engine::FieldDesc& field, const engine::Value& value,
                    const std::string& location);

// A double in the general number format of the messages: up to 15 significant digits, no
// trailing zeros, '.' as the decimal separator; zero (negative zero too) is "0".
std::string FormatGeneralNumber(double value);
