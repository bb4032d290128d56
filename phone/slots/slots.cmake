# The later screens' events and instance slots (headers only).
