
# ---------------------------------------------------------------------------
# A client more, for the test that adds one with data alone: Lorna Sison,
# who cooks for the market lane and needs a new burner before the inspector.
# ---------------------------------------------------------------------------

=== customer6_intro||
CUSTOMER6||Magandang gabi. You're still open? Good. The rain chased me the whole lane.
PLAYER||We are. Please, sit.
CUSTOMER6||Lorna. I cook at the corner of the market. Adobo, sinigang, whatever the pot allows.
-> customer6_intro_end

=== customer6_infostart||
PLAYER||How much do you need?
CUSTOMER6||%%LOAN_AMOUNT%%. For a burner. Mine leaks, and the inspector comes Friday.
-> customer6_infostart_end

=== customer6_info_basic_info||
PLAYER||Your full name, please.
CUSTOMER6||Lorna Sison. Everybody on the lane calls me Nang Lorna.
PLAYER||(I write %%FULL_NAME%%. She watches the pen like a pot about to boil over.)
-> customer6_info_basic_info_end

=== customer6_info_business||
PLAYER||How is the business?
CUSTOMER6||Forty plates at lunch. Sixty when the jeepney drivers are paid.
-> customer6_info_business_end

=== customer6_info_skip_questions||
PLAYER||That's enough questions.
CUSTOMER6||Good. My rice is waiting.
-> customer6_info_skip_questions_end

=== customer6_postinfo||
PLAYER||Let me think about the amount.
CUSTOMER6||Think fast. A burner does not wait, and neither does the inspector.
-> customer6_postinfo_end

=== customer6_amount0||
PLAYER||I can't lend you anything tonight.
CUSTOMER6||Ay. Then I cook on charcoal and pray the smoke goes the other way.
-> customer6_amount0_end

=== customer6_amount1||
PLAYER||I can lend you %%DEBT_AMOUNT%%.
CUSTOMER6||Not all of it. Still, half a burner is better than a fire.
-> customer6_amount1_end

=== customer6_amount2||
PLAYER||Here is %%DEBT_AMOUNT%%.
CUSTOMER6||All of it. Salamat. The lane eats on Friday after all.
-> customer6_amount2_end

=== customer6_amount3||
PLAYER||I'm lending you %%DEBT_AMOUNT%%. A little more than you asked.
CUSTOMER6||More? I'll buy a second pot. Then I owe you a second thank you.
-> customer6_amount3_end

=== customer6_reason_no_funds||
PLAYER||The drawer is nearly empty tonight.
CUSTOMER6||Then we are the same, the drawer and I.
-> customer6_reason_no_funds_end

=== customer6_reason_dont_say||
PLAYER||I'd rather not say why.
CUSTOMER6||Fine. Nobody tells the cook anything.
-> customer6_reason_dont_say_end

=== customer6_rejected||
CUSTOMER6||Salamat anyway. Come to the corner some day. The first plate is free.
-> customer6_rejected_end

=== customer6_collateralintro||
PLAYER||I need something to hold against the loan.
CUSTOMER6||I brought my kaldero and my radio. Choose.
-> customer6_collateralintro_end

=== customer6_collateral_kaldero||
PLAYER||The kaldero.
CUSTOMER6||My mother's pot. Forty years of adobo in it. Keep it warm.
-> customer6_collateral_kaldero_end

=== customer6_collateral_radio||
PLAYER||The radio.
CUSTOMER6||Take it. It only gets the drama anyway, and the drama always ends the same.
-> customer6_collateral_radio_end

=== customer6_interestintro||
PLAYER||Now the interest.
CUSTOMER6||Be kind. Cooks count in centavos.
-> customer6_interestintro_end

=== customer6_interest0||
PLAYER||The rate is %%GIVEN_INTEREST%%.
CUSTOMER6||Nothing? Then I owe you a plate a week.
-> customer6_interest0_end

=== customer6_interest1||
PLAYER||The rate is %%GIVEN_INTEREST%%.
CUSTOMER6||%%GIVEN_INTEREST%%. Fair. Like a good vendor's scale.
-> customer6_interest1_end

=== customer6_interest2||
PLAYER||The rate is %%GIVEN_INTEREST%%.
CUSTOMER6||%%GIVEN_INTEREST%%? That is more salt than the soup can take.
-> customer6_interest2_end

=== customer6_deadlineintro||
PLAYER||When can you pay back %%DEBT_AMOUNT%%?
CUSTOMER6||After Friday, if the inspector smiles.
-> customer6_deadlineintro_end

=== customer6_deadline_one_week||
PLAYER||One week.
CUSTOMER6||One week. The lane eats every day; I can do it.
-> customer6_deadline_one_week_end

=== customer6_deadline_two_weeks||
PLAYER||Two weeks.
CUSTOMER6||Two weeks. Salamat. That is one less sleepless night.
-> customer6_deadline_two_weeks_end

=== customer6_final||
PLAYER||(I count the money into her hands. She folds it into her apron pocket.)
CUSTOMER6||Friday, then. The first plate is still free.
-> customer6_final_end

=== customer6_end_a_1||
VOID||None
-> customer6_end_a_1_FINAL_END

=== customer6_end_b_1||
VOID||None
-> customer6_end_b_1_FINAL_END

=== post_end_week1_c6_kaldero_1||
PLAYER||(Two weeks later, the smell of adobo comes through the door before she does.)
CUSTOMER6||I came for my kaldero. The inspector smiled. Can you believe it?
-> post_end_week1_c6_kaldero_1_end
