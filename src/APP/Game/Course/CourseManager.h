// The scenery that a race is driven through. It owns the course's loader, environment, lamps, animations and clip
// effects, streams the sections around the main camera, and queues their models into the scenes.
//
// It needs the scene manager. Main thread only. Without an instance a call logs an error and answers its default.
#pragma once

#include <optional>

#include "APP/Game/Course/Category.h"
#include "APP/Game/Course/TunnelSight.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Shader/Params.h"

namespace Game::CourseManager {

/// The modes 1 to 10 are developer views that show only the category `mode - 1`.
enum ViewMode : int { kViewNormal = 0, kViewSkyOnly = 11, kViewResidentOnly = 12 };

/// Sets the projection's head-light map and two matrices and answers true while the head lights are in use; false
/// leaves the projection alone, and the course's programs then leave the head lights out.
using HeadLightSource = bool (*)(Sys::Shader::Projection& projection);

/// For the play state's map and time of day.
bool Initialize();
/// Also releases every other model of the engine; the second releases only the course's.
void Finalize();
void SuspendFinalize();

/// For the effects, which own the head lights' beams; null withdraws. Needs no instance.
void SetHeadLightSource(HeadLightSource source);

/// Once a frame until it answers false. The models then stream in with Update: see LoadManager::IsLoaded.
bool IsSetupLoading();

/// Once a frame each, after the scene manager's Update and SetupRaceScenes.
void Update();
void Draw();

/// Replaces the main camera, as the culling and the sky see it, until the next Update.
void SetCamera(const qoVector3& eye, const qoVector3& target);

int GetSectionIndex();
int GetViewMode();
void SetViewMode(int mode);

/// By position in kDrawOrder.
float GetClipDist(int position);
void SetClipDist(int position, float distance);

/// From 0, the coarsest, to 2, for an object of that size.
int GetLodLevel(float size, float distance);
void ResetLodLevel();

/// Whether the race view, the rear-view mirror and what the cars mirror, each from an eye inside a tunnel, draw their
/// surroundings and sky only where the tunnel's ends lie on their pictures; on unless switched off, which lets the
/// pictures with and without the cut be compared.
void SetTunnelCut(bool enabled);
/// The rectangle of the scene's picture that the last Draw drew the surroundings and the sky in; none for the whole,
/// and for a scene that draws no course.
std::optional<ScreenRect> GetSurroundingsCut(Scene scene = kSceneRace);

/// Whether each scene throws the head lights' beam only where its camera can see it (HeadLightSight.h), and otherwise
/// draws its course with the programs' lean forms; on unless switched off, which lets the pictures with and without
/// be compared.
void SetHeadLightSight(bool enabled);
/// Whether the scene's course, as last drawn, threw the head lights' beam: only while they are in use.
bool AreHeadLightsSeen(Scene scene);

/// Of the last Draw.
int GetVisibleModelCount();
int GetVisibleMaterialCount();

}  // namespace Game::CourseManager
