// MathfUtils: integer wrapping and linear remapping for the slot-machine reels.
//
//   int ring = MathfUtils::RepeatInt(header + 2, 0, cards - 1);   // 7 in 0..4 gives 2
//   float x = MathfUtils::MapTo(5, 0, 10, 0, 100);                 // 50
#pragma once

class MathfUtils {
public:
    MathfUtils() = delete;

    // `value` wrapped into min..max (both inclusive); min when the range is empty.
    static int RepeatInt(int value, int min, int max) {
        if (max < min) return min;
        const int span = max - min + 1;
        int offset = (value - min) % span;
        if (offset < 0) offset += span;
        return min + offset;
    }
    static float MapTo(float value, float min, float max, float newMin, float newMax) {
        return newMin + (value - min) * (newMax - newMin) / (max - min);
    }
};
