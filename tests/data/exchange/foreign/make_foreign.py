# Writes data.dbf and reglpu.dbf of an annual exchange file with the python3-dbf package (run with
# Debian's /usr/bin/python3), so that the loader is tested on tables another program wrote.
import dbf

fields = 'year N(4,0); update_t C(50); id_lpu N(15,0); id_tabl N(15,0); nstr N(15,0); ' + \
         '; '.join('data_%d N(15,2)' % i for i in range(1, 26))
data = dbf.Table('data.dbf', fields, dbf_type='db3', codepage='cp866')
data.open(mode=dbf.READ_WRITE)
for nstr, first, stamp in ((1, 12.5, '01.02.2024 10:00:00'), (2, 7.25, '')):
    values = [2023, stamp, 150100, 100101, nstr] + [first + i for i in range(25)]
    data.append(tuple(values))
data.close()

reg = dbf.Table('reglpu.dbf',
                'id_lpu N(15,0); name_lpu C(254); punkt C(50); index N(6,0); glavvr C(100); stat C(100); '
                't_glavvr C(50); t_stat C(50); e_mail C(50); oms N(1,0); swod C(254); open_cl C(254); form C(254)',
                dbf_type='db3', codepage='cp866')
reg.open(mode=dbf.READ_WRITE)
reg.append((150100, 'ГБУ "Областная больница (из другой программы)"', 'г. Тальск', 640010, 'Иванов Иван Иванович',
            'Петрова Анна', '111-222', '333-444', 'obl@example.org', 1, ':4:9:', '2000-', ':30:12:'))
reg.close()
