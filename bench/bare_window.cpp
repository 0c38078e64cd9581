// SPDX-License-Identifier: MIT
// The yardstick for start-up: a bare Qt window of Vekkar's size with the
// same kinds of controls, and nothing behind them.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    auto* label2 = new QLabel("IP Adresa :", &window);
    auto* ip = new QLineEdit("000.000.000.000", &window);
    auto* glasses = new QToolButton(&window);
    auto* label1 = new QLabel("MAC Adresa :", &window);
    auto* mac = new QLineEdit(&window);
    auto* save = new QToolButton(&window);
    auto* wake = new QPushButton("WakeOnLan", &window);
    auto* label3 = new QLabel("Create by :", &window);
    auto* link = new QLabel("vekkar.example", &window);
    label2->setGeometry(16, 8, 75, 13);
    ip->setGeometry(94, 5, 119, 21);
    glasses->setGeometry(223, 4, 23, 22);
    label1->setGeometry(16, 40, 75, 13);
    mac->setGeometry(94, 35, 119, 21);
    save->setGeometry(223, 35, 23, 22);
    wake->setGeometry(16, 64, 233, 41);
    label3->setGeometry(64, 111, 75, 13);
    link->move(144, 111);
    window.setFixedSize(259, 126);
    window.setWindowTitle("Bare");
    window.show();
    return QApplication::exec();
}
