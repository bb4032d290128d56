#!/usr/bin/env python3
"""Writes a small animated glTF 2.0 model: a red box "Body" with a child box "Arm" 1.5 to its side.

Clips: "Arm" turns the arm about z by 90 degrees and back in 1 s; "Jump" lifts the body by 1 and back.
Writes NAME.gltf with NAME.bin beside it and NAME.glb into the folder given; with --bundle FILE it also
writes a content bundle holding NAME.glb under Models/ and a scene placing it.
"""
import argparse
import base64
import json
import math
import os
import struct


def model(buffer_uri=None):
    positions = [(-0.5, -0.5, -0.5), (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (-0.5, 0.5, -0.5),
                 (-0.5, -0.5, 0.5), (0.5, -0.5, 0.5), (0.5, 0.5, 0.5), (-0.5, 0.5, 0.5)]
    indices = [0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
               3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5]
    times = [0, 0.5, 1]
    s = math.sqrt(0.5)
    rotations = [(0, 0, 0, 1), (0, 0, s, s), (0, 0, 0, 1)]
    lifts = [(0, 0, 0), (0, 1, 0), (0, 0, 0)]
    parts = [
        b"".join(struct.pack("<3f", *p) for p in positions),
        struct.pack("<36H", *indices),
        struct.pack("<3f", *times),
        b"".join(struct.pack("<4f", *r) for r in rotations),
        b"".join(struct.pack("<3f", *lift) for lift in lifts),
    ]
    views, offset = [], 0
    for part in parts:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(part)})
        offset += len(part)
    binary = b"".join(parts)
    buffer = {"byteLength": len(binary)}
    if buffer_uri:
        buffer["uri"] = buffer_uri
    doc = {
        "asset": {"version": "2.0", "generator": "make_animated_model.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Body", "mesh": 0, "children": [1]},
                  {"name": "Arm", "mesh": 0, "translation": [1.5, 0, 0]}],
        "meshes": [{"name": "Box", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
        "buffers": [buffer],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3",
             "min": [-0.5, -0.5, -0.5], "max": [0.5, 0.5, 0.5]},
            {"bufferView": 1, "componentType": 5123, "count": 36, "type": "SCALAR"},
            {"bufferView": 2, "componentType": 5126, "count": 3, "type": "SCALAR", "min": [0], "max": [1]},
            {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
            {"bufferView": 4, "componentType": 5126, "count": 3, "type": "VEC3"},
        ],
        "animations": [
            {"name": "Arm", "samplers": [{"input": 2, "output": 3}],
             "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}]},
            {"name": "Jump", "samplers": [{"input": 2, "output": 4}],
             "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]},
        ],
    }
    return doc, binary


def glb(doc, binary):
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(binary), 0x004E4942) + binary)


def bundle(name, model_bytes):
    """A content bundle (format 2) with the model and one scene named like it: the model placed at the
    origin inside an object with a "collider" box around body and arm, so that a tap selects it, and the
    tap selection that plays the clip named like the part tapped (a tap on the arm plays "Arm")."""
    model_path = "Models/" + name + ".glb"
    scene = {"objects": [
        {"name": name,
         "components": [{"type": "BundleModel", "fields": {"path": model_path}}],
         "children": [{"name": "collider", "position": [0.75, 0, 0],
                       "components": [{"type": "BoxCollider", "fields": {"size": [3, 2, 2]}}]}]},
        {"name": "Selection",
         "components": [{"type": "BundleSelectedController"},
                        {"type": "SceneController", "fields": {"objectsInScene": [name]}}]},
    ]}
    return {
        "orvoBundle": 2,
        "files": [{"path": model_path, "data": base64.b64encode(model_bytes).decode()}],
        "scenes": [{"path": "Scenes/" + name + ".scene.json", "scene": scene}],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="where NAME.gltf, NAME.bin and NAME.glb go")
    parser.add_argument("--name", default="robot")
    parser.add_argument("--bundle", help="also write a content bundle with the model to this file")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    doc, binary = model(args.name + ".bin")
    with open(os.path.join(args.folder, args.name + ".bin"), "wb") as out:
        out.write(binary)
    with open(os.path.join(args.folder, args.name + ".gltf"), "w") as out:
        json.dump(doc, out)
    packed = glb(*model())
    with open(os.path.join(args.folder, args.name + ".glb"), "wb") as out:
        out.write(packed)
    if args.bundle:
        with open(args.bundle, "w") as out:
            json.dump(bundle(args.name, packed), out)


if __name__ == "__main__":
    main()
