/* The demo region starts with an empty journal of figure changes: the figures above were the
   region's starting point, not changes anybody made. */
delete from data_history;
