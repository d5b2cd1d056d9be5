#pragma once
// The type registry: every type that content can name is registered once, in the
// .cpp beside its class, with its name, its fields and the operations that callback
// lists may call. The loader builds everything from here; there is no loading code
// per type.
//
//   // IntVariable.cpp
//   ROOMQUEST_REGISTER(game::IntVariable, "IntVariable") {
//       t.base<game::BaseVariable<int>>();            // inherit fields and operations
//       t.field("DefaultValue", &game::IntVariable::DefaultValue);
//       t.op("SetValue", &game::IntVariable::SetValue); // callable from callback lists
//       t.op("Add", [](game::IntVariable& v, int n) { v.SetValue(v.Value() + n); });
//   }
//   ROOMQUEST_REGISTER_ENUM(game::TargetType, "TargetType",
//       {{"NONE", game::TargetType::NONE}, {"START", game::TargetType::START}});
//
// Kinds follow from the class: an engine::Asset is an asset (content defines it in an
// asset file by id), an engine::Component a component (placed on scene objects), any
// other engine::Object a polymorphic part (written {"type": "Name", ...} where a
// std::unique_ptr<Base> field holds it: animation state hooks), and anything else a
// record read by value (reference records, packs). The values a field takes are listed
// in Codec.h.
//
// The registry in four headers, each included by the next:
//   LoadContext.h   what a codec may ask of the loader (reports, references, fixups)
//   TypeInfo.h      types, fields, operations and their arguments, enumerations, the
//                   registry itself and the one table of every registered name
//   Codec.h         reading a field's value from content, describing it for the reference
//   TypeBuilder.h   registering a type or an enumeration, and the macros
// This header includes them all.

#include "engine/content/Codec.h"
#include "engine/content/LoadContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/content/TypeInfo.h"
