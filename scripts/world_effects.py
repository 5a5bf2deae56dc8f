"""Particle effects placed in the world by the level generators (make_levels.py and
tug_levels.py): content shared by both, written once."""


def world_confetti(seed, area=(2.5, 0.3, 2.5)):
    """A burst of paper confetti in the world, played each time its object is shown."""
    return {"type": "ParticleEmitter", "fields": {
        "space": "World", "shape": "Confetti", "bursts": [{"time": 0, "count": 140}], "rate": 50,
        "duration": 1.5, "lifetime": [2.0, 3.5], "speed": [3, 7], "direction": [0, 1, 0], "spread": 40,
        "area": list(area), "gravity": [0, -5, 0], "drag": 0.9, "size": [0.2, 0.34], "spin": [120, 420],
        "colors": ["#e53935", "#fdd835", "#1e88e5", "#43a047", "#ff7de9", "#ffffff"],
        "colorOverLife": [[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0]],
        "maxParticles": 320, "seed": seed}}
