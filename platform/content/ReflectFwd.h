// ReflectFwd: the two names of Reflect.h a header needs to declare what a type reflects, without
// Reflect.h itself (nor nlohmann/json): `static void Reflect(Fields<T>& f);` with its body in the
// .cpp, and the EnumNames of an enumeration, whose names are a plain array.
// Depends on: nothing.
#pragma once

namespace tt {

template <class E> struct EnumNames;
template <class T> class Fields;

}  // namespace tt
