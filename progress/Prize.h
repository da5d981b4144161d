// Prize and PrizeType: one row of the prize table, the item a shell level awards.
// Depends on: content/Reflect.
#pragma once
#include <array>
#include <cstdint>

#include "platform/content/Reflect.h"

namespace tt {

enum class PrizeType : int32_t { Hair = 0, Tail = 1, Body = 2, Pattern = 3 };

template <> struct EnumNames<PrizeType> {
    static constexpr std::array names{"Hair", "Tail", "Body", "Pattern"};
};

struct Prize {
    int level = 0;                     // the running level number that awards it
    PrizeType type = PrizeType::Hair;  // which catalogue `ID` is a row of
    int ID = 0;                        // the catalogue row
    bool paid = true;                  // copied into the unlock entry
    bool watchVideo = false;           // copied into the unlock entry

    static void Reflect(Fields<Prize>& f) {
        f.Field("level", &Prize::level)
            .Field("type", &Prize::type)
            .Field("ID", &Prize::ID)
            .Field("payed", &Prize::paid)
            .Field("watchVideo", &Prize::watchVideo);
    }
};

}  // namespace tt
