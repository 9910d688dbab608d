// The white or black overlay that the renderer draws over everything. Main thread only.
//
// It moves on only when it is drawn: a started fade reports its end after 30 draws.
#pragma once

namespace Sys {

/// Without an instance nothing is drawn, and every fade has ended.
class Fade {
public:
    /// "Out" runs towards opaque and then stays so; "in" runs towards transparent.
    enum Type : unsigned { kWhiteOut, kWhiteIn, kBlackOut, kBlackIn, kTypeCount };

    Fade() = delete;

    static bool Initialize();
    static void Finalize();

    /// Both refuse what is no type, and leave the running fade alone.
    static bool StartFade(unsigned type);
    static bool SetFade(unsigned type);  ///< Jumps to the end of that fade.

    static bool IsEnd();
    static Type GetType();

    /// Once a frame, inside a draw list.
    static void Draw(unsigned width, unsigned height);
};

}  // namespace Sys
