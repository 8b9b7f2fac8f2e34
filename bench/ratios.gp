# The ratios of the last run by case: ours / theirs on a log scale, one point
# per case and size.  Called by scripts/bench-report with the data file and
# the PNG to write.
set terminal pngcairo size 2600,900 font ",9" noenhanced
set output png
set datafile missing "NaN"
set logscale y
set yrange [0.001:20]
set ylabel "ours / theirs (below 1 is faster)"
set grid ytics
set xtics rotate by 90 right
set key top left
set arrow from graph 0, first 1.1 to graph 1, first 1.1 nohead dt 2 lc rgb "gray40"
set arrow from graph 0, first 1 to graph 1, first 1 nohead lc rgb "gray40"
set title "libvantrel_cpp: package and C functions against std::string, GString and glibc (medians)"
plot data using 0:2:xtic(1) with points pt 7 ps 1.2 title "package / std::string", \
     data using 0:3 with points pt 5 ps 1.0 title "C functions / std::string", \
     data using 0:4 with points pt 9 ps 1.2 title "package / GString", \
     data using 0:5 with points pt 13 ps 1.2 title "package / glibc"
