-- Sample therapists of the demonstration database.
INSERT INTO Therapists (Clinic_Id, Therapist_Name, Therapist_Phone, Therapist_Active, Record_Type,
                        Qualifications, Email_Address)
VALUES (1, 'Dr Amelia Hart', '02 9555 0101', 1, 'T', 'BPhty', 'amelia@example.org'),
       (1, 'Liam Okafor', '02 9555 0102', 1, 'T', 'MMusc', 'liam@example.org'),
       (1, 'Sofia Marin', '02 9555 0103', 1, 'T', 'BAppSc', 'sofia@example.org');
