// The challenge result screen after a race of the ghost challenge: the block's maps with the race's progress, the
// cleared block and the completed cycle; after a completed cycle it gives that cycle's whole-challenge sticker, chosen
// like a dress-up part with a preview on the player's car (menu car 2). Main thread only; used as
// MenuLayoutTargetDressUpSingle says.
#pragma once

#include "APP/Layout/DressUp/MenuLayoutTargetDressUpSingle.h"

class MenuLayoutTargetDressUpWS : public MenuLayoutTargetDressUpSingle {
public:
    enum Movie { kMap = kSharedMovieCount, kBlock, kWhole, kMovieCount };

    MenuLayoutTargetDressUpWS();
    ~MenuLayoutTargetDressUpWS() override;

    /// The sticker that the cycle gives, 1 to 5.
    int GetSticker() const { return m_PartNum; }
    bool IsShowingMap() const { return m_pStep == static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeMap); }
    bool IsShowingBlock() const { return m_pStep == static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeBlockClear); }
    bool IsShowingWhole() const { return m_pStep == static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeWholeClear); }
    /// The colour of a cycle's movies: red, blue, magenta, orange, cyan, and round again.
    static void GetCycleColor(int cycle, int& r, int& g, int& b);

private:
    int EarnedPart() const override;
    std::vector<std::string> CameraFiles() const override;
    void SetGetPartsVariables() override;
    int ColorCount() const override;
    void ApplySelection(DressUpRecord& car) override;
    bool IsWorn(const DressUpRecord& record) const override;
    bool Differs(const DressUpRecord& a, const DressUpRecord& b) const override;
    int DefaultShown() const override { return 0; }
    bool IsLastPart() const override;
    void FitGained(DressUpRecord& record) override;
    void DrawExtraMovies() override;
    void Finish() override;

    // The sub-states of the challenge's own steps.
    enum class MapStep : int { Show = 0, Wait = 1, Shown = 2 };
    enum class BlockStep : int { Show = 0, Wait = 1 };
    enum class WholeStep : int { Show = 0, Wait = 1, GoOut = 2 };

    void ModeMap();
    void ModeBlockClear();
    void ModeWholeClear();
    void ModeEndCam();
    void ModeEnd();
    /// The wait of the three challenge movies; true once the movie has been sent out.
    bool WaitMovie(Movie movie);
    void SetCycleColor(Movie movie);
    /// No sticker after the fifth cycle, nor for a special car.
    bool GivesSticker() const;
};
