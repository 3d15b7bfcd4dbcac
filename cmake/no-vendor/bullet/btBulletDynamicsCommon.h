#error "<bullet/btBulletDynamicsCommon.h> above the engine: the game speaks to the engine's components, never to SDL, GL, Bullet or OpenAL (docs/architecture.md)"
