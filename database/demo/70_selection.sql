/* Groups of consolidations offered after the districts: the town and country consolidations of
   the region under the names the office uses for them; the federal and non-departmental groups
   have no consolidation in this region and are therefore not offered; "г.Тальск" is also the town's
   district, so the list shows the town once, as that district. */
insert into raion_group (name, id_swod, nomer) values ('Федеральные', null, 1);
insert into raion_group (name, id_swod, nomer) values ('Вневедомственные', null, 2);
insert into raion_group (name, id_swod, nomer) values ('г.Тальск', 4, 3);
insert into raion_group (name, id_swod, nomer) values ('г.Борвинск', 5, 4);
