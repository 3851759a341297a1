/* Report database: indexes for the lookups the program runs (besides the primary keys).
   data_obl by year, institution, table, row is its primary key; the consolidation recalculation
   and the monthly report read by table and year, hence idx_data_obl_tabl. */

create index idx_tables_forma on tables (forma, tabl, yeary);
create index idx_tables_yeary on tables (yeary);
create index idx_tables_name_short on tables (name_short);
create index idx_tables_kvartal_name on tables_kvartal (name, yeary);
create index idx_tables_kvartal_yeary on tables_kvartal (yeary);
create index idx_stroki_rang on stroki (id_tabl, rang);
create index idx_grafs_rang on grafs (id_tabl, rang);
create index idx_stroki_prev_year on stroki_prev (year_curr);
create index idx_s_form_description on s_form_description (n_form, form_year);
create index idx_data_obl_tabl on data_obl (id_tabl, yeary);
create index idx_data_kvartal_tabl on data_kvartal (id_tabl, yeary, kvartal);
create index idx_lpu_name on lpu (name_lpu);
create index idx_lpu_kvartal_name on lpu_kvartal (name_lpu);
create index idx_raion_swod on raion (id_swod);
create index idx_lpu_type_type on lpu_type (id_lpu_type);
create index idx_registr_name on registr (name);
create index idx_registr_kvartal_name on registr_kvartal (name);
create index idx_uslov_tip on uslov (yeary, tip);
create index idx_kontrol_kvartal on kontrol_kvartal (yeary, id_tabl);
create index idx_uslov_formir47 on uslov_formir47 (upyear, uptabl, upswod, upstr);
create index idx_demograf_lpu on demograf (id_lpu);
/* Logins are unique whatever their case and surrounding blanks: the program finds a user by
   upper(trim(name)). */
create unique index uq_polzovat_login on polzovat computed by (upper(trim(name)));
