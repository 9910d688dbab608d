// Answers single questions about one colour of one car. Each opens the car's file anew. Main thread only.
#pragma once

#include "APP/Game/Car/Color/BodyColor.h"

/// `kind` is a BodyColorKind. The library, what is no car, and an index beyond the kind's most are refused.
class BodyColorReader {
public:
    /// Into the reader's record. When the car has no such colour, that becomes the default paint.
    bool ReadColor(int carId, int index, int kind);
    const BodyColor& GetColor() const { return m_color; }

    /// True unless refused, whatever ReadColor answered.
    bool GetBodyColorParam(CarShaderParam& param, int kind, int index, int carId);

    int GetIconId(int kind, int index, int carId) const;
    int GetFeelType(int kind, int index, int carId) const;

    /// Valid until the next call.
    const char* GetColorName(int kind, int index, int carId);

private:
    BodyColor m_color;
    std::string m_name;
};

/// How many default (0) or custom (1) colours the car has.
int getCarColorMaxLua(int custom, int carId);
