# Vectors and colours.
