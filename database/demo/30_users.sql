/* Demo region: one user of each access group (passwords are MD5 digests). */
insert into polzovat (name, fio, group_dostup, polzovat_password, lastloadpath) values ('ECONOMIST', 'Морозова Елена Игоревна', 4, null, null);
insert into polzovat (name, fio, group_dostup, polzovat_password, lastloadpath) values ('OPERATOR', 'Петров Сергей Николаевич', 2, null, null);
insert into polzovat (name, fio, group_dostup, polzovat_password, lastloadpath) values ('STATADMIN', 'Соколова Ирина Павловна', 3, 'FE01CE2A7FBAC8FAFAED7C982A04E229', null);
insert into polzovat (name, fio, group_dostup, polzovat_password, lastloadpath) values ('USER01', 'Васильев Олег Петрович', 2, null, null);
insert into polzovat (name, fio, group_dostup, polzovat_password, lastloadpath) values ('VIEWER', 'Кузнецова Анна Викторовна', 1, null, null);
