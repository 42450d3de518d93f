#include "services/quality/QualityManager.h"

#include <cstdio>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/Time.h"

namespace arena {

void QualityManager::Start() { StartCoroutine(AdaptQuality()); }

void QualityManager::Update() {
    if (_stopping) return;
    const float frame = engine::Time::unscaledDeltaTime();
    if (frame <= 0.0f) return;  // no time passed: no rate to fold in
    // The rate is one over the average frame time, not the average of each frame's rate: a
    // device whose frames alternate between short and long (a driver that draws at every other
    // swap) would otherwise read several times faster than it draws. For even frames the two
    // are the same.
    _framesCount += 1;
    _averageFrameTime += (frame - _averageFrameTime) / static_cast<float>(_framesCount);
    _currentAverageFps = 1.0f / _averageFrameTime;
}

engine::Routine QualityManager::AdaptQuality() {
    while (!_stopping) {
        co_await engine::WaitForSecondsRealtime{SecondsToWaitBetweenCalculations};
        // a preset frame time measures nothing: such a run keeps its level and says nothing
        if (engine::Time::frameTimeIsFixed()) {
            _framesCount = 0;
            _currentAverageFps = 0.0f;
            _averageFrameTime = 0.0f;
            continue;
        }
        Evaluate();
    }
}

void QualityManager::Evaluate() {
    const float a = _currentAverageFps;
    const int before = engine::QualitySettings::GetQualityLevel();
    if (a < LowerFpsThreshold) {
        engine::QualitySettings::DecreaseLevel(false);
        _stability -= 1;
        if (!_lastMovementWasDown) _flickering += 1;
        _lastMovementWasDown = true;
        if (_flickering >= 2) _stopping = true;
    } else if (a > UpperFpsThreshold) {
        // the ceiling acts as the top of the list (a software rasteriser stops below MSAA)
        if (before < engine::QualitySettings::adaptationCeiling()) engine::QualitySettings::IncreaseLevel(false);
        _stability -= 1;
        if (_lastMovementWasDown) _flickering += 1;
        _lastMovementWasDown = false;
    } else {
        _stability += 1;
    }
    if (_stability > IterationsWithoutChangesToStop) _stopping = true;
    const int after = engine::QualitySettings::GetQualityLevel();
    if (after != before || _stopping) {
        char line[160];
        std::snprintf(line, sizeof line, "quality: %.1f fps on average, level %s%s%s", static_cast<double>(a),
                      engine::QualitySettings::names()[static_cast<size_t>(before)].c_str(),
                      after != before ? (" -> " + engine::QualitySettings::names()[static_cast<size_t>(after)]).c_str() : "",
                      _stopping ? "; adaptation ends" : "");
        engine::Log::Info(line);
    }
    _framesCount = 0;
    _currentAverageFps = 0.0f;
    _averageFrameTime = 0.0f;
    if (_stopping) Destroy(this);
}

}  // namespace arena
