# Sourced by the benchmark scripts: writes the table of objects "table" of
# 2,000 stars (three-digit layout) into the current folder; star i has HD
# number 1000 + 37 i and the name STAR i.
awk 'BEGIN {
    for (i = 1; i <= 2000; i++)
        printf "%3d%2d%5.0f%3d%3d%3d%4d%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s\n",
               i % 1000, 1, 2000, 0, 0, 0, 0, 0, 0, 8.0, 0.5, 0.1, 0, 1000 + 37 * i, "STAR" i
}' > table
