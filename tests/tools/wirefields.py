"""Reads protobuf wire bytes without the protobuf runtime, so checks decode a tool's output
independently of the code that wrote it."""


def read_varint(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def fields(data):
    """The (field -> value) map of a message whose fields are all varints or strings; varints as
    signed int64, the last of a repeated field kept."""
    out, at = {}, 0
    while at < len(data):
        key, at = read_varint(data, at)
        field, kind = key >> 3, key & 7
        if kind == 0:
            value, at = read_varint(data, at)
            out[field] = value - (1 << 64) if value >= 1 << 63 else value
        elif kind == 2:
            size, at = read_varint(data, at)
            out[field] = data[at:at + size].decode()
            at += size
        else:
            raise ValueError("unexpected wire type %d" % kind)
    return out
