# The last run as small multiples: one panel per family, the string's size on
# the x-axis, and on the y-axis each implementation's time over the family's
# yardstick (the floor for the call-bound rows, the better of std::string
# and memmem for find and reverse_find, the better of std::string and
# strcspn/strspn or the forward search for the set searches, std::string for
# the rest), both logarithmic: the library meets its target on or below the
# 1.0 line.  A line joins the medians over the family's rows at each size;
# the bars reach from the lowest to the highest row.  Called by
# scripts/bench-report with the data file, the family titles (one word
# each, in the data's order), a label and the PNG to write.
set terminal pngcairo size 2400,1150 font ",10" noenhanced
set output png
set datafile missing "NaN"
set logscale xy
set grid xtics ytics
set format x "%.0s%cB"
set format y "%g"
set yrange [0.01<*:*<300]
set xlabel "size"
set ylabel "time / yardstick"
set offsets graph 0.05, graph 0.05, 0, 0
set multiplot layout 2,4 title \
  "libvantrel_cpp against its yardsticks (medians; " . label . ")"
unset key
do for [i = 1:words(titles)] {
  set title word(titles, i)
  plot data index (i - 1) using ($1 * 0.88):2:3:4 with yerrorlines \
         lc rgb "#1f77b4" pt 7 ps 0.8, \
       '' index (i - 1) using ($1 * 0.96):5:6:7 with yerrorlines \
         lc rgb "#d62728" pt 5 ps 0.8, \
       '' index (i - 1) using ($1 * 1.04):8:9:10 with yerrorlines \
         lc rgb "#ff7f0e" pt 11 ps 0.8, \
       '' index (i - 1) using ($1 * 1.12):11:12:13 with yerrorlines \
         lc rgb "#2ca02c" pt 9 ps 0.8, \
       '' index (i - 1) using 1:14 with linespoints dt 2 lc rgb "gray30" pt 1, \
       1 with lines lw 2 lc rgb "black"
}
# The last panel holds the key alone.
unset title
unset border
unset tics
unset xlabel
unset ylabel
unset grid
set key center center box font ",11" spacing 1.4 \
  title "lines: medians; bars: lowest to highest row\npeers: memmem, strcspn/strspn,\nforward search (backward sets),\nGString, std::string on the heap"
unset logscale
set xrange [0:1]
set yrange [0:1]
plot NaN with linespoints lc rgb "#1f77b4" pt 7 title "package", \
     NaN with linespoints lc rgb "#d62728" pt 5 title "C functions", \
     NaN with linespoints lc rgb "#ff7f0e" pt 11 title "std::string", \
     NaN with linespoints lc rgb "#2ca02c" pt 9 \
       title "best other peer", \
     NaN with linespoints dt 2 lc rgb "gray30" pt 1 title "call floor", \
     NaN with lines lw 2 lc rgb "black" title "1.0: the target"
unset multiplot
