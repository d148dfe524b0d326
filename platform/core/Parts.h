#pragma once
// The typed parts a scene object may carry. Components hold plain pointers to them; the scene
// owns them. A part exists on an object only when the scene file gives it.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace spinville {

class Component;
class Engine;
class GameObject;

struct Material {
    std::string name;
    Color color;
};

// A sound clip, named in the scene file ("clips"); components hold it by value.
struct SoundClip {
    std::string name;
    float length = 0.5f;  // seconds the clip plays
};

struct TextLabel {
    std::string text;
    Color color;
};

struct Button {
    bool interactable = true;
    std::string handler;  // "Type.Method" as the scene binds it
    GameObject* owner = nullptr;
    Component* target = nullptr;  // the component whose handler runs, bound at load
};

class SoundSource {
  public:
    void playOneShot(const SoundClip& clip, float volume);
    bool isPlaying() const;

    GameObject* owner = nullptr;
    Engine* engine = nullptr;
};

class ParticleEffect {
  public:
    void play();
    bool isPlaying() const;

    float duration = 1.0f;  // seconds one burst lasts
    GameObject* owner = nullptr;
    Engine* engine = nullptr;
    double playingUntil = -1.0;  // game time at which the current burst ends
};

struct Animator {
    float speed = 1.0f;
    bool enabled = true;
};

struct Collider {
    bool enabled = true;
};

struct Renderer {
    std::vector<const Material*> materials;  // one per slot; read and assigned whole
};

}  // namespace spinville
