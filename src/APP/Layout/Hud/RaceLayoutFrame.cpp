/*
 * Starts a named movie with update and draw enabled, and converts numbers to the movie player's
 * own types before writing them into its variables.
 */
#include "APP/Layout/Hud/RaceLayoutFrame.h"

void RaceLayoutFrame::CreateMovie(const char* path) {
    m_Flash.SetNames(path);
    m_Flash.Create();
    m_Flash.SetUpdateEnable(true);
    m_Flash.SetDrawEnable(true);
}

void RaceLayoutFrame::SetInt(const char* name, int value) {
    m_Flash.SetVariable(name, ostrel::Value(static_cast<ostrel::si32>(value)));
}

void RaceLayoutFrame::SetFloat(const char* name, float value) {
    m_Flash.SetVariable(name, ostrel::Value(static_cast<ostrel::flt>(value)));
}
