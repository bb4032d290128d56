#!/usr/bin/env python3
"""Makes the demo's small animated glTF model: a robot whose body jumps and whose arm waves.

Usage: demo/make_model.py OUT
OUT then holds robot.gltf and its buffer robot.bin. The parts are named after the clips they play
("Arm" plays "Arm"), so tapping a part in the 3D scene plays its clip; "Jump" moves the whole robot.
"""
import json
import struct
import sys
from pathlib import Path


def box(half_x, half_y, half_z):
    corners = [(x * half_x, y * half_y, z * half_z) for z in (-1, 1) for y in (-1, 1) for x in (-1, 1)]
    # Corners in the order (x, y, z) = (-,-,-), (+,-,-), (-,+,-), (+,+,-), then the same at +z; each face
    # as two triangles wound counter-clockwise seen from outside.
    faces = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    indices = []
    for a, b, c, d in faces:
        indices += [a, b, c, a, c, d]
    return corners, indices


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT", file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)

    views, accessors, data = [], [], bytearray()

    def add(values, fmt, count, kind, component, bounds=None):
        offset = len(data)
        data.extend(struct.pack("<" + fmt * len(values), *values))
        while len(data) % 4:
            data.append(0)
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": struct.calcsize("<" + fmt) * len(values)})
        accessor = {"bufferView": len(views) - 1, "componentType": component, "count": count, "type": kind}
        if bounds:
            accessor["min"], accessor["max"] = bounds
        accessors.append(accessor)
        return len(accessors) - 1

    def mesh_of(half):
        corners, indices = box(*half)
        flat = [v for corner in corners for v in corner]
        position = add(flat, "f", len(corners), "VEC3", 5126, ([-h for h in half], list(half)))
        index = add(indices, "H", len(indices), "SCALAR", 5123)
        return position, index

    body_position, body_index = mesh_of((0.5, 0.75, 0.4))
    arm_position, arm_index = mesh_of((0.6, 0.15, 0.15))
    times = add([0.0, 0.5, 1.0], "f", 3, "SCALAR", 5126, ([0.0], [1.0]))
    half_turn = 0.70710678
    wave = add([0, 0, 0, 1, 0, 0, half_turn, half_turn, 0, 0, 0, 1], "f", 3, "VEC4", 5126)
    jump = add([0, 0, 0, 0, 1, 0, 0, 0, 0], "f", 3, "VEC3", 5126)

    doc = {
        "asset": {"version": "2.0", "generator": "OrvoVR demo/make_model.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "Body", "mesh": 0, "children": [1]},
            {"name": "Arm", "mesh": 1, "translation": [1.1, 0.4, 0]},
        ],
        "meshes": [
            {"name": "Body", "primitives": [{"attributes": {"POSITION": body_position}, "indices": body_index, "material": 0}]},
            {"name": "Arm", "primitives": [{"attributes": {"POSITION": arm_position}, "indices": arm_index, "material": 1}]},
        ],
        "materials": [
            {"name": "Steel", "pbrMetallicRoughness": {"baseColorFactor": [0.3, 0.45, 0.8, 1]}},
            {"name": "Signal", "pbrMetallicRoughness": {"baseColorFactor": [0.9, 0.25, 0.2, 1]}},
        ],
        "animations": [
            {"name": "Arm", "samplers": [{"input": times, "output": wave}],
             "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}]},
            {"name": "Jump", "samplers": [{"input": times, "output": jump}],
             "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]},
        ],
        "buffers": [{"uri": "robot.bin", "byteLength": len(data)}],
        "bufferViews": views,
        "accessors": accessors,
    }
    (out / "robot.bin").write_bytes(bytes(data))
    (out / "robot.gltf").write_text(json.dumps(doc, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
